#pragma once
// What the data layer's files that speak to Firebird's object interface share: the
// master interface, and the error of one call, read out of Firebird's exception.
// Internal to src/db.

#include <firebird/Interface.h>

#include <QString>
#include <vector>

Firebird::IMaster* fbMaster();

// The error of one call, kept apart from Firebird's exception so the status can be
// read after the wrapper is gone.
class FbFailure {
public:
    explicit FbFailure(const Firebird::FbException& e);
    std::vector<long> codes;
    QString text;
    int systemError = 0;   // the system's own error number the engine gave (errno), 0 when none
};
