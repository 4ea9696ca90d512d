#pragma once
// Something that is set up once, on request or on its own: Init() does the work the first
// time and nothing after that; Initialized() tells whether it has been done.

class IInilizable {
public:
    virtual ~IInilizable() = default;
    virtual bool Initialized() const = 0;
    virtual void Init() = 0;
};
