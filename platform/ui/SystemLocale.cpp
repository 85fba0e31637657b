// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "ui/SystemLocale.h"

#include <QLocale>
#include <QRegularExpression>
#include <QString>

namespace {

bool IsDateLetter(QChar c)
{
    return c == u'd' || c == u'M' || c == u'y';
}

// A two-digit year cannot be typed back into the century it was shown from,
// so every run of y letters shorter than four becomes "yyyy".
QString WithFourDigitYear(const QString& format)
{
    QString widened;
    for (qsizetype i = 0; i < format.size();) {
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == format[i])
            ++run;
        widened += format[i] == u'y' && run < 4 ? QStringLiteral("yyyy") : format.mid(i, run);
        i += run;
    }
    return widened;
}

// Qt's short date format keeps its d, M and y letters, with the year widened
// to four digits; each run of other characters between them becomes "/", our
// placeholder for the separator, and the first such run is the separator.
// Text after the year, month or day that ends the format (Korean "yy. M. d.")
// is dropped.
void ReadDateFormat(const QString& qtFormat, TFormatSettings& settings)
{
    QString format;
    QString separator;
    QString pending;
    bool quoted = false;
    for (QChar c : qtFormat) {
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && IsDateLetter(c)) {
            if (!pending.isEmpty() && !format.isEmpty()) {
                if (separator.isEmpty())
                    separator = pending;
                format += u'/';
            }
            pending.clear();
            format += c;
        } else {
            pending += c;
        }
    }
    if (format.isEmpty() || separator.isEmpty())
        return;
    settings.ShortDateFormat = WithFourDigitYear(format).toStdString();
    settings.DateSeparator = separator.toStdString();
}

// The characters between the hour and the minutes of Qt's time format,
// without the quotes around literal text.
void ReadTimeSeparator(const QString& qtFormat, TFormatSettings& settings)
{
    auto hour = qtFormat.indexOf(QRegularExpression(QStringLiteral("[hH]")));
    auto minutes = qtFormat.indexOf(u'm', hour);
    if (hour < 0 || minutes < 0)
        return;
    auto afterHour = hour;
    while (afterHour < minutes && (qtFormat[afterHour] == u'h' || qtFormat[afterHour] == u'H'))
        ++afterHour;
    auto separator = qtFormat.mid(afterHour, minutes - afterHour).remove(u'\'');
    if (!separator.isEmpty())
        settings.TimeSeparator = separator.toStdString();
}

} // namespace

TFormatSettings FormatSettingsOf(const QLocale& locale)
{
    auto settings = TFormatSettings::YearFirst();
    if (locale.language() == QLocale::C)
        return settings;
    ReadDateFormat(locale.dateFormat(QLocale::ShortFormat), settings);
    ReadTimeSeparator(locale.timeFormat(QLocale::ShortFormat), settings);
    return settings;
}

void ReadSystemFormatSettings()
{
    FormatSettings() = FormatSettingsOf(QLocale::system());
}
