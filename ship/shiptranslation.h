#pragma once

#include <QLocale>
#include <QTranslator>

// The shipper's console texts in the language of the system's locale, from
// the translations the viewer installs: the file of the first language
// folder that fits the locale's languages. Where none fits (a Chinese
// locale, or the C locale a service has without LANG) the built-in Chinese
// texts stay. Installed while the object lives.
class ShipTranslation
{
public:
    explicit ShipTranslation(const QLocale &locale = QLocale::system());
    ~ShipTranslation();

    ShipTranslation(const ShipTranslation &) = delete;
    ShipTranslation &operator=(const ShipTranslation &) = delete;

private:
    static QString languageBase();

    QTranslator m_translator;
    bool m_installed = false;
};
