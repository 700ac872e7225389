#pragma once

#include "rowtables/TableLayout.h"
#include "viewer/PreviewDataPoint.h"

#include <QString>
#include <QStringList>

namespace r209 {

// What the preview's Save command needs besides the pages, given by the
// form that opens the preview: the file name offered (without folder and
// extension, e.g. the report's title and period) and the table that
// spreadsheet and CSV files hold. Without it the report's title is the
// name and the table has every field of the rows. The report may also offer
// actions of its own on the values it printed (contextActions). No file is
// saved on the embedded database the rows came from (databaseFolders: the
// session's folder; none for a server).
struct PreviewDocument
{
    QString fileBaseName;
    exports::TableLayout table;
    PreviewContextActions contextActions;
    QStringList databaseFolders;
};

} // namespace r209
