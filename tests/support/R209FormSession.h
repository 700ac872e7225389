#pragma once

#include "R209FormFixture.h"
#include "lookup/TF_PesquisaGlobal7.h"
#include "reports/r209/form/TF_RRastreabilidadeExpedicao.h"
#include "session/TGlobal_Library.h"

#include <QApplication>
#include <QTest>

#include <functional>
#include <memory>

// The R209 parameter form shown offscreen on a fresh R209FormFixture of the
// current backend: the data module logged on as the test user with a company
// in the session, the search dialog, and the form (`Form`, the form itself or
// a test's subclass of it) active.
template<typename Form = r209::TF_RRastreabilidadeExpedicao>
class R209FormSession
{
public:
    // `prepare` may change the rows before the form reads them.
    void open(int sessionCompany = 1, const std::function<void(R209FormFixture &)> &prepare = {})
    {
        close();
        db = std::make_unique<R209FormFixture>();
        if (prepare)
            prepare(*db);
        library = std::make_unique<r209::TGlobal_Library>();
        db->logOn(*library);
        library->SetEmpresa(sessionCompany);
        search = std::make_unique<r209::TF_PesquisaGlobal7>(library.get());
        form = std::make_unique<Form>(*library, *search);
        form->show();
        QApplication::setActiveWindow(form.get());
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    // Releases the form before the dialog, the data module and the database.
    void close()
    {
        form.reset();
        search.reset();
        library.reset();
        db.reset();
    }

    ~R209FormSession() { close(); }

    std::unique_ptr<R209FormFixture> db;
    std::unique_ptr<r209::TGlobal_Library> library;
    std::unique_ptr<r209::TF_PesquisaGlobal7> search;
    std::unique_ptr<Form> form;
};
