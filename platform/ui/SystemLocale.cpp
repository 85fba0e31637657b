// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "ui/SystemLocale.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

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

// How the locale groups digits, read from how Qt writes long and short
// numbers: the sizes of the last groups of 1234567890, and whether 1234 and
// 12345 are grouped at all.
void ReadGrouping(const QLocale& locale, TFormatSettings& settings)
{
    const auto separator = locale.groupSeparator();
    const auto groups = locale.toString(1234567890LL).split(separator);
    if (separator.isEmpty() || groups.size() < 2)
        return;
    settings.ThousandSeparator = separator.toStdString();
    settings.GroupSize = static_cast<int>(groups.back().size());
    settings.HigherGroupSize = static_cast<int>(
        groups.size() > 2 ? groups[groups.size() - 2].size() : groups.back().size());
    settings.MinimumGroupingDigits = 1;
    for (qlonglong shortest : { 1000LL, 10000LL }) {
        if (!locale.toString(shortest).contains(separator))
            ++settings.MinimumGroupingDigits;
    }
}

// Text of a currency string around its number, as a quoted pattern literal.
QString Quoted(const QString& text)
{
    if (text.isEmpty())
        return text;
    auto quote = text.contains(u'"') ? u'\'' : u'"';
    return quote + text + quote;
}

// The locale's currency format as a FormatFloat pattern: Qt's currency
// strings of 1234.5 and -1234.5, with the number in each replaced by
// placeholders for as many decimals as the currency shows.
void ReadCurrencyFormat(const QLocale& locale, TFormatSettings& settings)
{
    const auto positive = locale.toCurrencyString(1234.5);
    const auto negative = locale.toCurrencyString(-1234.5);
    for (int decimals : { 2, 0, 3, 1 }) {
        const auto number = locale.toString(1234.5, 'f', decimals);
        const auto at = positive.indexOf(number);
        const auto negativeAt = negative.indexOf(number);
        if (at < 0 || negativeAt < 0)
            continue;
        QString placeholders = QStringLiteral("#,##0");
        if (decimals > 0)
            placeholders += u'.' + QString(decimals, u'0');
        auto section = [&](const QString& text, qsizetype numberAt) {
            return Quoted(text.left(numberAt)) + placeholders
                + Quoted(text.mid(numberAt + number.size()));
        };
        settings.CurrencyFormat
            = (section(positive, at) + u';' + section(negative, negativeAt)).toStdString();
        return;
    }
}

void ReadNumbers(const QLocale& locale, TFormatSettings& settings)
{
    settings.DecimalSeparator = locale.decimalPoint().toStdString();
    settings.NegativeSign = locale.negativeSign().toStdString();
    settings.ZeroDigit = locale.zeroDigit().toStdString();
    settings.PercentSign = locale.percent().toStdString();
    ReadGrouping(locale, settings);
    ReadCurrencyFormat(locale, settings);
}

} // namespace

TFormatSettings FormatSettingsOf(const QLocale& locale)
{
    auto settings = TFormatSettings::YearFirst();
    if (locale.language() == QLocale::C)
        return settings;
    ReadDateFormat(locale.dateFormat(QLocale::ShortFormat), settings);
    ReadTimeSeparator(locale.timeFormat(QLocale::ShortFormat), settings);
    ReadNumbers(locale, settings);
    return settings;
}

void ReadSystemFormatSettings()
{
    FormatSettings() = FormatSettingsOf(QLocale::system());
}

void ReadYesNoWords()
{
    //: What a yes-or-no field shows when it is set, and takes typed.
    FormatSettings().TrueText = QCoreApplication::translate("TBooleanField", "True").toStdString();
    //: What a yes-or-no field shows when it is not set, and takes typed.
    FormatSettings().FalseText
        = QCoreApplication::translate("TBooleanField", "False").toStdString();
}
