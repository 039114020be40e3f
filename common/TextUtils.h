#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// Text routines. They work on Unicode characters.

// Token n (counted from 1) of text split at any of the delimiter characters; every
// delimiter advances the counter, so repeated delimiters make empty tokens. The
// result is trimmed; n <= 0 gives an empty text.
QString NthToken(const QString &delimiters, const QString &text, int n);

QString ReplaceChar(const QVariant &value, QChar oldChar, QChar newChar);
// Backslash doubled, CR -> \r, LF -> \n (null -> empty).
QString EscapeText(const QVariant &value);
// Backslash doubled, CR -> \n, LF removed (null -> empty).
QString FlattenText(const QVariant &value);
// Every line of text followed by separator, then the last character removed.
QString JoinLines(const QString &text, const QString &separator);
// Hungarian accented vowels to their plain letters; everything else unchanged.
QString StripAccents(const QString &text);
// StripAccents, then blank ! " # % & ' * + / : ? @ \ become '-', and any character
// outside ASCII becomes '_'.
QString SafeFileName(const QString &text);
// The text cut to at most maxLength UTF-16 units (what a field of that size and an
// edit's maxLength hold) at a character boundary: a character outside the Basic
// Multilingual Plane, or a letter with its combining marks, is never split.
QString CutText(const QString &text, int maxLength);
// The text without what no database stores alike: lone UTF-16 surrogates (SQLite
// read the unit after one as its partner and swallowed it, PostgreSQL stored "?") and
// NUL characters (which end a statement's text on PostgreSQL). Complete surrogate
// pairs are kept. Every typed text is stored in this form, on either engine.
QString StorableText(const QString &text);
// Keeps digits, a leading minus and the first comma or point.
QString CleanNumber(const QString &text);
// CleanNumber, then the decimal integer; 0 when empty or not an integer.
int TextToInt(const QString &text);
int CountChar(QChar c, const QString &text);
// Downloaded bytes to correct text: UTF-8 decoded and normalised (a letter followed
// by a combining acute becomes one accented letter), ® and the letter-like symbols
// U+2100..U+214F dropped; bytes that are not valid UTF-8 are read as Windows-1250.
QString FixUtf8Accents(const QByteArray &bytes);
