#pragma once

#include <QDir>
#include <QString>

// A language folder beside the executable, language/<name>, where the window
// looks for the translations of that language; removed with the object.
class LanguageFolder
{
public:
    explicit LanguageFolder(const QString &language);
    ~LanguageFolder();

    LanguageFolder(const LanguageFolder &) = delete;
    LanguageFolder &operator=(const LanguageFolder &) = delete;

    // Writes a translation file at `relativePath`, whatever its name, that
    // translates `text` of `context` into `translation`.
    bool addMessage(const QString &relativePath, const QString &context, const QString &text,
                    const QString &translation);
    // Compiles the shipped English translation into the folder.
    bool addShipped();

private:
    QDir m_dir;
};
