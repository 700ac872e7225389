#pragma once

#include "FormSession.h"
#include "reports/r209/form/TF_RRastreabilidadeExpedicao.h"

// The R209 parameter form (or a test's subclass of it) in a FormSession.
template<typename Form = r209::TF_RRastreabilidadeExpedicao>
using R209FormSession = FormSession<Form>;
