#pragma once

#include "DbLocation.h"

#include <QtTest>

// Runs the tests of TestClass, constructed with an engine, once on SQLite and once on
// PostgreSQL (where the test server is missing, TestBed::Unavailable tells the test
// why to skip); returns the number of failed tests.
template <typename TestClass>
int RunOnEveryEngine(int argc, char **argv)
{
    int failed = 0;
    for (const DbEngine engine : {DbEngine::SQLite, DbEngine::PostgreSQL}) {
        TestClass test(engine);
        failed += QTest::qExec(&test, argc, argv);
    }
    return failed;
}
