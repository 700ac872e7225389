#include "reports/r209/form/TF_RRastreabilidadeExpedicao.h"

#include "session/SessionQueries.h"
#include "session/TGlobal_Library.h"

#include <QLabel>
#include <QVBoxLayout>

namespace r209 {

TF_RRastreabilidadeExpedicao::TF_RRastreabilidadeExpedicao(TGlobal_Library &library, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_RRastreabilidadeExpedicao"));
    setWindowTitle(QStringLiteral("R209 - Rastreabilidade Expedição"));
    auto *layout = new QVBoxLayout(this);
    DatabaseConnection &connection = library.DBXConnection();
    layout->addWidget(new QLabel(QStringLiteral("Usuário: %1").arg(GetUsuarioBanco(connection)), this));
    layout->addWidget(new QLabel(QStringLiteral("Empresa: %1").arg(GetEmpresaAtual(connection).toInt()), this));
}

} // namespace r209
