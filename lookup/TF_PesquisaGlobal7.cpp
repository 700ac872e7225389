#include "lookup/TF_PesquisaGlobal7.h"

namespace r209 {

TF_PesquisaGlobal7::TF_PesquisaGlobal7(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal7"));
}

} // namespace r209
