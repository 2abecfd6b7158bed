#pragma once

#include "tests/support/languagefolder.h"

#include <QCoreApplication>
#include <QTranslator>

// The shipped English texts, installed while the object lives. Reports are
// read in English: a machine without a CJK font writes no glyphs, and so no
// text, for the Chinese ones, and what is checked is what the page holds.
class EnglishTexts
{
public:
    EnglishTexts()
        : folder(QStringLiteral("English"))
    {
        installed = folder.addShipped()
            && translator.load(QCoreApplication::applicationDirPath()
                               + QStringLiteral("/language/English/rimscan_en.qm"))
            && QCoreApplication::installTranslator(&translator);
    }
    ~EnglishTexts() { QCoreApplication::removeTranslator(&translator); }

    LanguageFolder folder;
    QTranslator translator;
    bool installed = false;
};
