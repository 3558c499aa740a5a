// A value held together with the routine that disposes of it, handed out as
// counted references. Several owners can share one value (a parse result of
// the core library, say) and the value is disposed of exactly once, when the
// last reference goes, on whatever thread lets go of it. The count changes
// atomically, so references may be copied and dropped on any thread; the
// value itself is not guarded.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

template <class T> using TSharedObjectProc = std::function<void(T)>;

template <class T> class TSharedObject;

// One counted reference to a TSharedObject; empty (nil) by default.
template <class T> class ISharedObject {
public:
    ISharedObject() = default;
    ISharedObject(std::nullptr_t) {}
    ISharedObject(const ISharedObject &other) : FHolder(other.FHolder) { AddRef(); }
    ISharedObject(ISharedObject &&other) noexcept : FHolder(std::exchange(other.FHolder, nullptr)) {}
    ~ISharedObject() { Release(); }

    ISharedObject &operator=(const ISharedObject &other)
    {
        ISharedObject copy(other);
        std::swap(FHolder, copy.FHolder);
        return *this;
    }
    ISharedObject &operator=(ISharedObject &&other) noexcept
    {
        ISharedObject taken(std::move(other));
        std::swap(FHolder, taken.FHolder);
        return *this;
    }

    explicit operator bool() const { return FHolder != nullptr; }
    // Two references are equal when they stand for the same holder.
    bool operator==(const ISharedObject &other) const { return FHolder == other.FHolder; }

    // Calls Proc with the held value; nothing for an empty Proc or a nil
    // reference.
    void Use(const TSharedObjectProc<T> &Proc) const
    {
        if (FHolder && Proc)
            Proc(FHolder->FObject);
    }
    // The held value, without a reference of its own: the caller keeps this
    // reference for as long as it uses the value. T{} for a nil reference.
    T GetRawObjectWithCaution() const { return FHolder ? FHolder->FObject : T{}; }

private:
    friend class TSharedObject<T>;
    explicit ISharedObject(TSharedObject<T> *holder) : FHolder(holder) { AddRef(); }

    void AddRef()
    {
        if (FHolder)
            FHolder->FRefCount.fetch_add(1, std::memory_order_relaxed);
    }
    void Release()
    {
        if (FHolder && FHolder->FRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete FHolder;
        FHolder = nullptr;
    }

    TSharedObject<T> *FHolder = nullptr;
};

template <class T> class TSharedObject {
public:
    TSharedObject(const TSharedObject &) = delete;
    TSharedObject &operator=(const TSharedObject &) = delete;

    // A new holder of AObject, disposed of by ADeleter (or, when that is
    // empty, by GetTObjectDeleter), as its first reference.
    static ISharedObject<T> CreateAsInterface(T AObject, TSharedObjectProc<T> ADeleter)
    {
        return ISharedObject<T>(new TSharedObject(std::move(AObject), std::move(ADeleter)));
    }

    // Deletes the value as an object; for holders of object pointers. A
    // holder of any other kind of value gets a deleter that does nothing.
    static TSharedObjectProc<T> GetTObjectDeleter()
    {
        if constexpr (std::is_pointer_v<T> && std::is_object_v<std::remove_pointer_t<T>> &&
                      !std::is_void_v<std::remove_pointer_t<T>>)
            return [](T value) { delete value; };
        else
            return [](T) {};
    }

private:
    friend class ISharedObject<T>;

    TSharedObject(T AObject, TSharedObjectProc<T> ADeleter)
        : FObject(std::move(AObject)), FDeleter(ADeleter ? std::move(ADeleter) : GetTObjectDeleter())
    {
    }
    ~TSharedObject() { FDeleter(FObject); }

    T FObject;
    TSharedObjectProc<T> FDeleter;
    std::atomic<int> FRefCount{0};
};
