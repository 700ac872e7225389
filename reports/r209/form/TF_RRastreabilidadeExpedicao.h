#pragma once

#include <QDialog>

namespace r209 {

class TGlobal_Library;

// The R209 parameter form (a placeholder until the form is built): shows the
// session's user, company and server time.
class TF_RRastreabilidadeExpedicao : public QDialog
{
    Q_OBJECT
public:
    explicit TF_RRastreabilidadeExpedicao(TGlobal_Library &library, QWidget *parent = nullptr);
};

} // namespace r209
