#pragma once

#include "R209Rows.h"

#include "reports/r209/R209FormValues.h"
#include "reports/r209/R209Report.h"
#include "reports/r209/R209SessionServices.h"

#include <QImage>
#include <stdexcept>

// The R209 report as a form would hold it, with its session facts made up:
// company 1, the 5th of March 2024, every manifest and order, user ZOVEK
// and a small red logo (fetches counted).
struct R209Fixture
{
    r209::R209FormValues form;
    QImage logo;
    int logoFetches = 0;
    bool logoFails = false;
    r209::R209Report report;

    R209Fixture()
        : report(form, services())
    {
        form.companyCaption = QStringLiteral("( 01) Frigorífico Teste");
        form.initialDateCaption = QStringLiteral("05/03/2024");
        form.finalDateCaption = QStringLiteral("05/03/2024");
        form.manifestTyped = QStringLiteral("0");
        form.orderTyped = QStringLiteral("0");
        logo = QImage(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::red);
    }

    r209::R209SessionServices services()
    {
        r209::R209SessionServices services;
        services.logotipoEmpresa = [this] {
            ++logoFetches;
            if (logoFails)
                throw std::runtime_error("no logo");
            return logo;
        };
        services.usuarioBanco = [] { return QStringLiteral("ZOVEK"); };
        return services;
    }
};
