#pragma once

#include "reportengine/layout/LaidOutPage.h"
#include "reportengine/layout/ReportRun.h"

#include <QStringList>

// Reading a laid-out page the way a test looks at it.
namespace PageTexts {

inline QStringList texts(const r209::engine::LaidOutPage &page)
{
    QStringList all;
    for (const r209::engine::PageText &text : page.texts)
        all.append(text.text);
    return all;
}

// Every text of the run, page after page.
inline QStringList texts(const r209::engine::ReportRun &run)
{
    QStringList all;
    for (int i = 0; i < run.pageCount(); ++i)
        all += texts(run.page(i));
    return all;
}

// The first text equal to `text` on the page, or nullptr.
inline const r209::engine::PageText *find(const r209::engine::LaidOutPage &page, const QString &text)
{
    for (const r209::engine::PageText &item : page.texts) {
        if (item.text == text)
            return &item;
    }
    return nullptr;
}

inline int count(const r209::engine::LaidOutPage &page, const QString &text)
{
    return int(texts(page).count(text));
}

// Texts whose string starts with `prefix`, in page order.
inline QStringList startingWith(const r209::engine::ReportRun &run, const QString &prefix)
{
    QStringList found;
    for (const QString &text : texts(run)) {
        if (text.startsWith(prefix))
            found.append(text);
    }
    return found;
}

} // namespace PageTexts
