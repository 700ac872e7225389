#pragma once

#include <QDialog>

namespace r209 {

// Multiple-selection search dialog. One hidden instance lives from load to LibExit.
class TF_PesquisaGlobal7Report : public QDialog
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal7Report(QWidget *parent = nullptr);
};

} // namespace r209
