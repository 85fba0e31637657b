// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "ui/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <algorithm>
#include <set>
#include <string_view>

namespace {

// "de_AT.UTF-8@euro" is "de_AT"; C and POSIX are no language.
std::string_view LanguageOf(std::string_view locale)
{
    auto name = locale.substr(0, locale.find_first_of(".@"));
    return name == "C" || name == "POSIX" ? std::string_view() : name;
}

// "de_AT" adds "de_AT" and then "de".
void AddLanguage(std::string_view locale, std::vector<std::string>& languages)
{
    auto name = LanguageOf(locale);
    if (name.empty())
        return;
    auto add = [&](std::string_view language) {
        if (std::ranges::find(languages, language) == languages.end())
            languages.emplace_back(language);
    };
    add(name);
    if (auto territory = name.find('_'); territory != std::string_view::npos)
        add(name.substr(0, territory));
}

std::string_view FirstSet(std::initializer_list<std::string_view> values)
{
    for (auto value : values) {
        if (!value.empty())
            return value;
    }
    return {};
}

std::string Variable(const char* name)
{
    return qEnvironmentVariable(name).toStdString();
}

// Parented to the application, so they live as long as it does.
void Install(const QString& path)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(path))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

// The first of the languages that Qt has its own translation for.
void InstallQtTranslation(const std::vector<std::string>& languages)
{
    QDir folder(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    for (const auto& language : languages) {
        auto path = folder.filePath(QStringLiteral("qtbase_%1.qm").arg(language.c_str()));
        if (QFileInfo::exists(path)) {
            Install(path);
            return;
        }
    }
}

// Each catalogue in the best of the languages it has.
void InstallEmbeddedTranslations(const std::vector<std::string>& languages)
{
    const QDir folder(QStringLiteral(":/i18n"));
    const auto files = folder.entryList({ QStringLiteral("*.qm") }, QDir::Files);
    std::set<QString> installed;
    for (const auto& language : languages) {
        auto suffix = QStringLiteral("_%1.qm").arg(language.c_str());
        for (const auto& file : files) {
            if (!file.endsWith(suffix))
                continue;
            auto catalogue = file.chopped(suffix.size());
            if (!catalogue.isEmpty() && installed.insert(catalogue).second)
                Install(folder.filePath(file));
        }
    }
}

} // namespace

std::vector<std::string> MessageLanguages(const TMessageLocale& locale)
{
    std::vector<std::string> languages;
    auto messages = FirstSet({ locale.LcAll, locale.LcMessages, locale.Lang });
    if (LanguageOf(messages).empty())
        return languages;
    if (locale.Language.empty()) {
        AddLanguage(messages, languages);
        return languages;
    }
    std::string_view list = locale.Language;
    while (!list.empty()) {
        auto end = list.find(':');
        AddLanguage(list.substr(0, end), languages);
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    return languages;
}

void InstallTranslations()
{
    // The library's catalogues are compiled into it; a static library's
    // resources register only when something refers to them.
    Q_INIT_RESOURCE(dbprogress_translations);
    // Forms place their controls in pixels from the left; Qt would mirror
    // them for a language written from the right.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    auto languages = MessageLanguages(
        { Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG"), Variable("LANGUAGE") });
    if (languages.empty())
        return;
    InstallQtTranslation(languages);
    InstallEmbeddedTranslations(languages);
}
