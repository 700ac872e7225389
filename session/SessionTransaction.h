#pragma once

#include "dataset/MemoryDataSet.h"
#include "dataset/StatementBinding.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <functional>

namespace r209 {

class DatabaseConnection;

// The one way a statement runs on the ERP database: inside a transaction of
// the session, through the data set readers (unnamed statements on a server;
// nothing prepared outlives its statement).
//
// On a server every transaction is read only and begins with the session's
// settings for itself alone (date style, no JIT compilation, the current
// company, all set with is_local) and with the role step, whose proof the
// server signs for this backend and this transaction only. Nothing of it
// outlives the commit, so a transaction-mode connection pooler may give
// each transaction another backend without handing anything to another
// client, and a hot standby, where nothing may be written, serves it as the
// primary does. The embedded database keeps the session's set-up in its
// routines for the connection's life; a shared snapshot there is one SQLite
// read transaction.
class SessionTransaction
{
public:
    enum class Snapshot {
        // Each statement sees the data as committed when it starts.
        Statement,
        // Every statement sees the data as committed when the first one
        // started: a report's rows, logo, user and clock agree.
        Shared,
    };

    // Runs `work` in one transaction of `connection` (connecting first) and
    // commits it; a failure rolls it back and leaves `work`. A server
    // session found gone is replaced once and `work` runs again from its
    // start, so `work` only reads (and shows nothing: no window may wait on
    // the user while a transaction holds a server backend). Called while a
    // transaction of the connection runs, `work` joins it. Throws
    // r209::Error.
    static void run(DatabaseConnection &connection, Snapshot snapshot, const std::function<void()> &work);

    // One statement's rows, in the transaction running on the connection or
    // in one of its own. `bindings` name the statement's ":NAME"
    // placeholders; `declaredTypes` give the columns' types by position (see
    // DataSetBuilder). Throws r209::Error with the database's message.
    static MemoryDataSet read(DatabaseConnection &connection, const QString &text,
                              const QList<StatementBinding> &bindings = {}, const QList<QMetaType> &declaredTypes = {});

private:
    static void begin(DatabaseConnection &connection, Snapshot snapshot);
    static void end(DatabaseConnection &connection, Snapshot snapshot, bool commit);
    static void beginOnServer(DatabaseConnection &connection, Snapshot snapshot);
};

} // namespace r209
