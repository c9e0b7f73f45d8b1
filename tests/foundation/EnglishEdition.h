#pragma once

#include "shared/Edition.h"
#include "shared/QtTranslations.h"

#include <QTranslator>

#include <memory>

namespace tolvex {

// The English edition with its translations for the life of the object; the
// edition before comes back afterwards.
struct EnglishEdition
{
    Edition before = currentEdition();
    std::unique_ptr<QTranslator> translator;
    EnglishEdition()
    {
        setCurrentEdition(Edition::English);
        translator.reset(installAppTranslations(Edition::English));
    }
    ~EnglishEdition() { setCurrentEdition(before); }
    bool loaded() const { return translator != nullptr; }
};

} // namespace tolvex
