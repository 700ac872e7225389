/*
 * Overwrites button and label texts on a dialog that already exists, one overload per dialog
 * class. Nothing is remembered, so each call affects just the dialog passed in, in the state it
 * has then.
 */
#include "controls/PortugueseDialogTexts.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace r209 {

void PortugueseDialogTexts::apply(QMessageBox &box)
{
    static const std::pair<QMessageBox::StandardButton, const char *> texts[] = {
        {QMessageBox::Ok, "OK"},          {QMessageBox::Cancel, "Cancelar"},
        {QMessageBox::Yes, "&Sim"},       {QMessageBox::No, "&Não"},
        {QMessageBox::Close, "&Fechar"},  {QMessageBox::Save, "&Salvar"},
        {QMessageBox::Discard, "&Descartar"}, {QMessageBox::Retry, "&Tentar novamente"},
        {QMessageBox::Ignore, "&Ignorar"}, {QMessageBox::Abort, "&Abortar"},
    };
    // button() gives null for a standard button the box lacks, so those entries are skipped.
    for (const auto &[which, text] : texts) {
        if (QAbstractButton *button = box.button(which))
            button->setText(QString::fromUtf8(text));
    }
}

void PortugueseDialogTexts::apply(QFileDialog &dialog)
{
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Examinar:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do arquivo:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Arquivos do tipo:"));
    // The label follows the accept mode at this moment, so set the mode before calling.
    dialog.setLabelText(QFileDialog::Accept,
                        dialog.acceptMode() == QFileDialog::AcceptSave ? QStringLiteral("&Salvar") : QStringLiteral("&Abrir"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
}

} // namespace r209
