#pragma once

#include <QDialog>

namespace r209 {

// Single-selection search dialog. One hidden instance lives from load to LibExit.
class TF_PesquisaGlobal7 : public QDialog
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal7(QWidget *parent = nullptr);
};

} // namespace r209
