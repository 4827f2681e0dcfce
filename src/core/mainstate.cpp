/*
 * Reaches the run's content base, raising the library's base-unusable error when none was set.
 */
#include "core/mainstate.h"

#include "outside/library/contentbase.h"
#include "outside/library/errors.h"

outside::ContentBase& MainState::contentBase() const {
    if (!m_Tlm)
        outside::raise(outside::code::BaseUnusable,
                       QStringLiteral("La base documentaire n'est pas ouverte."));
    return *m_Tlm;
}
