#include "SqlScript.h"

namespace {

// What a piece of SQL text is.
enum class Piece { Code, Quoted, Comment };

// The closing character of a quote opened by c; a null character when c opens none.
QChar ClosingQuote(QChar c)
{
    switch (c.unicode()) {
    case u'\'':
    case u'"':
    case u'`':
        return c;
    case u'[':
        return u']';
    default:
        return QChar();
    }
}

// Goes through text and hands each character (a comment's "--", "/*" and "*/" as one
// piece of two) to take with what it is. Quote characters belong to their quoted text;
// a doubled quote closes and opens it again, which comes to the same.
template<typename Take>
void Scan(const QString &text, Take take)
{
    enum class State { Code, Quoted, LineComment, BlockComment } state = State::Code;
    QChar closing;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        switch (state) {
        case State::Code:
            if ((c == u'-' && next == u'-') || (c == u'/' && next == u'*')) {
                state = c == u'-' ? State::LineComment : State::BlockComment;
                take(text.mid(i, 2), Piece::Comment);
                ++i;
            } else if (closing = ClosingQuote(c); !closing.isNull()) {
                state = State::Quoted;
                take(QString(c), Piece::Quoted);
            } else {
                take(QString(c), Piece::Code);
            }
            break;
        case State::Quoted:
            if (c == closing)
                state = State::Code;
            take(QString(c), Piece::Quoted);
            break;
        case State::LineComment:
            if (c == u'\n') {
                state = State::Code;
                take(QString(c), Piece::Code);
            } else {
                take(QString(c), Piece::Comment);
            }
            break;
        case State::BlockComment:
            if (c == u'*' && next == u'/') {
                state = State::Code;
                take(text.mid(i, 2), Piece::Comment);
                ++i;
            } else {
                take(QString(c), Piece::Comment);
            }
            break;
        }
    }
}

// The text with every comment character turned into a blank, as the engine reads it.
QString WithoutComments(const QString &text)
{
    QString code;
    Scan(text, [&code](const QString &piece, Piece kind) {
        code += kind == Piece::Comment ? QString(piece.size(), u' ') : piece;
    });
    return code;
}

}  // namespace

bool HoldsCode(const QString &statement)
{
    const QString code = WithoutComments(statement).trimmed();
    return !code.isEmpty() && code != QLatin1String(";");
}

SqlScript SplitSqlScript(const QString &text)
{
    SqlScript script;
    QString buffer;
    Scan(text, [&script, &buffer](const QString &piece, Piece kind) {
        buffer += piece;
        if (kind == Piece::Code && piece == QLatin1String(";")) {
            if (HoldsCode(buffer))
                script.statements.append(buffer);
            buffer.clear();
        }
    });
    script.rest = buffer;
    return script;
}

bool IsQueryText(const QString &text)
{
    return WithoutComments(text).trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
}

QString StatementKeyword(const QString &statement)
{
    const QString code = WithoutComments(statement).trimmed();
    qsizetype end = 0;
    while (end < code.size() && (code.at(end).isLetter() || code.at(end) == u'_'))
        ++end;
    return code.left(end).toUpper();
}

QString TransactionControl(const QString &statement)
{
    const QString keyword = StatementKeyword(statement);
    static const QStringList alone = {QStringLiteral("BEGIN"), QStringLiteral("COMMIT"),
                                      QStringLiteral("END"), QStringLiteral("ROLLBACK"),
                                      QStringLiteral("ABORT")};
    if (alone.contains(keyword))
        return keyword;
    // START and PREPARE end or begin one only with TRANSACTION after them (PREPARE
    // alone makes a prepared statement).
    if (keyword == QLatin1String("START") || keyword == QLatin1String("PREPARE")) {
        const QString rest = WithoutComments(statement).trimmed().mid(keyword.size());
        if (StatementKeyword(rest) == QLatin1String("TRANSACTION"))
            return keyword + QStringLiteral(" TRANSACTION");
    }
    return QString();
}
