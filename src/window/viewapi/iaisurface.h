#pragma once

#include <QString>

namespace aicontext {
struct SurfaceContext;
}

// A page that hands its content to the AI.
class IAiSurface
{
public:
    virtual ~IAiSurface() = default;

    // Short English kind word ("note", "code", "sql", "pdf", ...).
    virtual QString aiSurfaceKind() const = 0;
    // A fresh record on every call.
    virtual aicontext::SurfaceContext aiSurface() const = 0;
};
