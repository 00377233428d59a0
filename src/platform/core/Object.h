#pragma once
// The base of game objects and components: a life token that Ref handles check, so a reference
// to something destroyed reads as empty instead of dangling.
#include <memory>

namespace mz {

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life->alive = false; }

    const std::shared_ptr<LifeToken>& Life() const { return life; }
    bool IsAlive() const { return life->alive; }

private:
    std::shared_ptr<LifeToken> life = std::make_shared<LifeToken>();
};

// A weak reference to a game object or component. It reads as null once its target is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr(target), token(target ? target->Life() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& other) : ptr(other.Get()), token(other.Get() ? other.Get()->Life() : nullptr) {}

    T* Get() const { return (token && token->alive) ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }

private:
    T* ptr = nullptr;
    std::shared_ptr<LifeToken> token;
};

} // namespace mz
