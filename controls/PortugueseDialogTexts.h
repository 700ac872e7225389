#pragma once

class QFileDialog;
class QMessageBox;

namespace r209 {

// Portuguese texts for the parts of Qt's dialogs that Qt lets us name: the
// library may run inside a host's application, whose translators are the
// host's, and our windows still speak Portuguese there.
class PortugueseDialogTexts
{
public:
    // The box's standard buttons (add them first).
    static void apply(QMessageBox &box);
    // The labels and buttons of Qt's own file dialog.
    static void apply(QFileDialog &dialog);
};

} // namespace r209
