/*
 * Puts together and rewrites pieces of SQL held as plain text. BuildSearchFilter passes each
 * search word through SqlQuoteEscaped, while field names, the operator and the condition given to
 * ReplaceWhere go in exactly as the caller wrote them. The two Replace routines work on the
 * caller's list line by line; when no line matches, it is joined unchanged.
 */
#include "SqlText.h"

#include "Conversions.h"
#include "TextUtils.h"

QString SqlQuoteEscaped(const QVariant &value)
{
    QString text = EscapeText(StorableText(NullToStr(value, QString())));
    // Doubled before the outer quotes go on, which would otherwise be doubled too: O'Brien here
    // ends as 'O''Brien'.
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString BuildSearchFilter(const QString &fields, const QString &searchText, bool withAnd,
                          const QString &likeOperator)
{
    constexpr int maxFields = 15;
    constexpr int maxWords = 6;

    QString text = searchText;
    text.replace(QLatin1Char(','), QLatin1Char(' ')).replace(QLatin1Char(';'), QLatin1Char(' '));
    if (text.trimmed().isEmpty())
        return QString();

    QStringList fieldNames;
    for (int i = 1; i <= maxFields; ++i) {
        const QString field = NthToken(QStringLiteral(";"), fields, i);
        if (!field.isEmpty())
            fieldNames.append(field);
    }
    if (fieldNames.isEmpty())
        return QString();

    QStringList groups;
    for (int position = 1; position <= maxWords; ++position) {
        // A later position may still hold a word, so an empty one is skipped instead of ending the
        // loop.
        const QString word = NthToken(QStringLiteral(" "), text, position);
        if (word.isEmpty())
            continue;
        QStringList pieces;
        for (const QString &field : fieldNames)
            pieces.append(QLatin1Char('(') + field + QLatin1Char(' ') + likeOperator + QLatin1Char(' ')
                          + SqlQuoteEscaped(QString(QLatin1Char('%') + word + QLatin1Char('%')))
                          + QLatin1Char(')'));
        groups.append(QLatin1Char('(') + pieces.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    }
    // Words only beyond the last position searched give no condition at all rather
    // than empty parentheses.
    if (groups.isEmpty())
        return QString();

    // Fields "a;b" and text "x y" give (((a LIKE '%x%') OR (b LIKE '%x%')) AND ((a LIKE '%y%') OR
    // (b LIKE '%y%'))).
    const QString condition = QLatin1Char('(') + groups.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    return withAnd ? QStringLiteral(" AND ") + condition : condition;
}

QString ReplaceOrderBy(QStringList &sqlLines, const QString &field, bool quote)
{
    for (QString &line : sqlLines) {
        if (line.toUpper().startsWith(QLatin1String("ORDER"))) {
            const QString name = quote ? QLatin1Char('"') + field + QLatin1Char('"') : field;
            line = QStringLiteral("ORDER BY ") + name + QLatin1Char(';');
            break;
        }
    }
    return sqlLines.join(QLatin1Char('\n'));
}

QString ReplaceWhere(QStringList &sqlLines, const QString &condition, bool firstOnly)
{
    for (QString &line : sqlLines) {
        if (line.trimmed().toUpper().startsWith(QLatin1String("WHERE"))) {
            // The whole line goes, indentation included, so a clause that must survive has to
            // stand on another line.
            line = QStringLiteral("WHERE ") + condition;
            if (firstOnly)
                break;
        }
    }
    return sqlLines.join(QLatin1Char('\n'));
}
