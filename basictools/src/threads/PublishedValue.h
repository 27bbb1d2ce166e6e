#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Ondrel {

// A value that any thread reads while one thread at a time replaces it. Each version is built whole
// before it is published and is never written again; a replaced version is freed only once no reader
// can still be inside it. Reads neither wait nor allocate; Publish allocates (never on the audio thread).
template <typename T>
class PublishedValue {
public:
    explicit PublishedValue(T initial = T()) : mOwned(std::make_unique<const T>(std::move(initial)))
    {
        mCurrent.store(mOwned.get(), std::memory_order_seq_cst);
    }
    // No reader may be inside any more.
    ~PublishedValue() = default;
    PublishedValue(const PublishedValue&) = delete;
    PublishedValue& operator=(const PublishedValue&) = delete;

    // Calls read with the version published last; it stays alive until read returns.
    template <typename Read>
    decltype(auto) With(Read&& read) const
    {
        const Entry entry(mReaders);
        return std::forward<Read>(read)(*mCurrent.load(std::memory_order_seq_cst));
    }

    // A copy of the version published last.
    T Copy() const
    {
        return With([](const T& value) { return value; });
    }

    // The publishing thread's own view, no copy: only that thread may call it.
    const T& Own() const { return *mOwned; }

    // Makes value the one readers see from now on (one publishing thread at a time).
    void Publish(T value)
    {
        std::unique_ptr<const T> next = std::make_unique<const T>(std::move(value));
        // Room first: once readers may be in the old version, nothing may fail before it is kept.
        mRetired.reserve(mRetired.size() + 1);
        mCurrent.store(next.get(), std::memory_order_seq_cst);
        mRetired.push_back(std::exchange(mOwned, std::move(next)));
        // A reader entering after this load finds the new version: every retired one is unreachable.
        if (mReaders.load(std::memory_order_seq_cst) == 0)
            mRetired.clear();
    }

    // Versions replaced while a reader was inside, kept until a later Publish finds none inside.
    size_t RetiredCount() const { return mRetired.size(); }

private:
    class Entry {
    public:
        explicit Entry(std::atomic<uint32_t>& readers) : mReaders(readers)
        {
            mReaders.fetch_add(1, std::memory_order_seq_cst);
        }
        ~Entry() { mReaders.fetch_sub(1, std::memory_order_release); }
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

    private:
        std::atomic<uint32_t>& mReaders;
    };

    mutable std::atomic<uint32_t> mReaders{0};
    std::atomic<const T*> mCurrent{nullptr};
    std::unique_ptr<const T> mOwned;
    std::vector<std::unique_ptr<const T>> mRetired;
};

} // namespace Ondrel
