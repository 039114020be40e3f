#pragma once

#include "AppError.h"

// A Paradox file that cannot be read: damaged, cut short, encrypted or of a kind the
// reader does not know. message() says what is wrong, in Hungarian.
class ParadoxError : public AppError
{
public:
    using AppError::AppError;
};
