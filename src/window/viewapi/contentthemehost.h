#pragma once

struct ContentTheme;

// A page that applies the window's document colour theme itself.
class ContentThemeHost
{
public:
    virtual ~ContentThemeHost() = default;

    virtual void applyContentTheme(const ContentTheme &theme) = 0;
};
