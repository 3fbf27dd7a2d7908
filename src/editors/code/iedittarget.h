#pragma once

#include <QtPlugin>

// The target of the Edit menu.
class IEditTarget
{
public:
    virtual ~IEditTarget() = default;

    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual void cut() = 0;
    virtual void copy() = 0;
    virtual void paste() = 0;
};

#define IEditTarget_iid "IEditTarget"
Q_DECLARE_INTERFACE(IEditTarget, IEditTarget_iid)
