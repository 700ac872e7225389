#pragma once

#include "reportengine/definition/TextElement.h"

namespace r209::engine {

// A value the engine supplies: the page number, or the date and time the
// run started (one value for every page of a run).
class SystemVariableElement : public TextElement
{
public:
    enum class Variable { PageNumber, PrintDateTime };

    SystemVariableElement(QString name, const QRectF &box, Variable variable, const TextStyle &style = {})
        : TextElement(Kind::SystemVariable, std::move(name), box, style), m_variable(variable) {}

    Variable variable() const { return m_variable; }

private:
    Variable m_variable;
};

} // namespace r209::engine
