#include "lookup/TF_PesquisaGlobal7Report.h"

namespace r209 {

TF_PesquisaGlobal7Report::TF_PesquisaGlobal7Report(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal7Report"));
}

} // namespace r209
