#pragma once

#include "R209FormFixture.h"
#include "lookup/TF_PesquisaGlobal7.h"
#include "lookup/TF_PesquisaGlobal7Report.h"
#include "session/TGlobal_Library.h"

#include <QApplication>
#include <QTest>

#include <functional>
#include <memory>
#include <type_traits>

// A report parameter form shown offscreen on a fresh R209FormFixture of the
// current backend: the data module logged on as the test user with a company
// in the session, both search dialogs, and the form (`Form`, a report form
// or a test's subclass of one) active. A form that takes the multiple
// selection search gets it.
template<typename Form>
class FormSession
{
public:
    // `prepare` may change the rows before the form reads them,
    // `beforeShow` the form before it is shown.
    void open(int sessionCompany = 1, const std::function<void(R209FormFixture &)> &prepare = {},
              const std::function<void(Form &)> &beforeShow = {})
    {
        close();
        db = std::make_unique<R209FormFixture>();
        if (prepare)
            prepare(*db);
        library = std::make_unique<r209::TGlobal_Library>();
        db->logOn(*library);
        library->SetEmpresa(sessionCompany);
        search = std::make_unique<r209::TF_PesquisaGlobal7>(library.get());
        multipleSearch = std::make_unique<r209::TF_PesquisaGlobal7Report>(library.get());
        if constexpr (std::is_constructible_v<Form, r209::TGlobal_Library &, r209::TF_PesquisaGlobal7 &,
                                              r209::TF_PesquisaGlobal7Report &>)
            form = std::make_unique<Form>(*library, *search, *multipleSearch);
        else
            form = std::make_unique<Form>(*library, *search);
        if (beforeShow)
            beforeShow(*form);
        form->show();
        QApplication::setActiveWindow(form.get());
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    // Releases the form before the dialogs, the data module and the database.
    void close()
    {
        form.reset();
        multipleSearch.reset();
        search.reset();
        library.reset();
        db.reset();
    }

    ~FormSession() { close(); }

    std::unique_ptr<R209FormFixture> db;
    std::unique_ptr<r209::TGlobal_Library> library;
    std::unique_ptr<r209::TF_PesquisaGlobal7> search;
    std::unique_ptr<r209::TF_PesquisaGlobal7Report> multipleSearch;
    std::unique_ptr<Form> form;
};
