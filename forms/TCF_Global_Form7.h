#pragma once

#include "controls/FieldFlags.h"

#include <QDialog>

class QFrame;
class QToolBar;
class QAction;

namespace r209 {

// Root of the report forms: a fixed-size window with a white tool strip across
// the top (descendants put their command buttons in ToolBar1) and a body
// below it (clientArea()) for their fields.
//
// Enter works as Tab: the form sees every key typed into its controls first
// (FormKeyPress). In a table view Enter moves the current column on instead
// and the view still gets the key. Escape does not close the form.
//
// Shown modally with exec() or modelessly with show().
class TCF_Global_Form7 : public QDialog
{
    Q_OBJECT

public:
    explicit TCF_Global_Form7(QWidget *parent = nullptr);
    ~TCF_Global_Form7() override;

    // The part of the window below the tool strip.
    QWidget *clientArea() const { return m_clientArea; }

    // Sets the size of the whole client area (strip included) and fixes it.
    void setClientSize(const QSize &size);

    // Enter as Tab. `key` is the typed character (13 for Enter); it is set
    // to null when the focused control must not receive it.
    void FormKeyPress(QObject *Sender, QChar &Key);

    // Gives each named field exactly `Flags` and makes it not required.
    // A name the data set does not have throws (the fields named before it
    // keep their new flags).
    static void SetFlagField(FieldFlagsTable &DataSet, const QStringList &Field, ProviderFlags Flags);

    // Makes the named fields (exact names) the key that finds a record:
    // InUpdate, InWhere and InKey; every other field leaves the WHERE clause.
    // An empty list changes nothing; Required is never touched.
    static void SetFlagKey(FieldFlagsTable &DataSet, const QStringList &Keys);

    // The tool strip, from outside in.
    QWidget *Panel_ToolBar = nullptr;
    QWidget *Panel_TopToolBar = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QAction *Template_Separator1 = nullptr;
    QWidget *Panel_Separator_1 = nullptr;
    QFrame *Bevel_Panel = nullptr;

protected:
    // Tells the user what is wrong with the input in the forms' style (an
    // information box for missing or inconsistent input, a warning box for
    // a number not found), puts the focus in `field` and ends the handler
    // without a further message.
    [[noreturn]] void refuse(const QString &message, bool warning, QWidget *field);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildToolStrip();
    bool isEnterKey(const QKeyEvent &event) const;

    QWidget *m_clientArea = nullptr;
    bool m_centred = false;
};

} // namespace r209
