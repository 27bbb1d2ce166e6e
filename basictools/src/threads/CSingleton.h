#pragma once

#include <atomic>
#include <memory>
#include <mutex>

// One process-wide instance of T, created on first use.
//
// The fast path of GetInstance takes no lock and writes nothing: it reads the
// instance between two reads of a generation counter that DestroyInstance makes
// odd before it unpublishes the instance. A reader that sees the generation
// unchanged and even read the pointer before destruction began, so GetInstance
// never hands out an object whose deletion has started; otherwise it takes the
// slow path under the mutex.
template <typename T>
class CSingleton {
public:
    static T* GetInstance()
    {
        if (sCreated.load(std::memory_order_acquire)) {
            const unsigned generation = sGeneration.load(std::memory_order_acquire);
            if ((generation & 1u) == 0) {
                T* instance = sInstance.load(std::memory_order_acquire);
                std::atomic_thread_fence(std::memory_order_acquire);
                if (instance != nullptr && sGeneration.load(std::memory_order_relaxed) == generation)
                    return instance;
            }
        }
        std::lock_guard<std::mutex> lock(Mutex());
        if (!sCreated.load()) {
            Owner().reset(new T());
            sInstance.store(Owner().get());
            sCreated.store(true);
        }
        return sInstance.load();
    }

    static void DestroyInstance()
    {
        if (!sCreated.load())
            return;
        std::unique_ptr<T> doomed;
        {
            std::lock_guard<std::mutex> lock(Mutex());
            if (!sCreated.load())
                return;
            sGeneration.fetch_add(1); // odd: destruction under way
            sInstance.store(nullptr);
            sCreated.store(false);
            doomed = std::move(Owner());
            sGeneration.fetch_add(1);
        }
        // Deleted outside the lock: T's destructor may reach this singleton again.
    }

    static bool Exists() { return sCreated.load(); }

protected:
    CSingleton() = default;
    virtual ~CSingleton() = default;

private:
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static std::unique_ptr<T>& Owner()
    {
        static std::unique_ptr<T> owner;
        return owner;
    }

    static inline std::atomic<T*> sInstance{nullptr};
    static inline std::atomic<bool> sCreated{false};
    static inline std::atomic<unsigned> sGeneration{0};
};

// A singleton that lives while at least one reference is held.
template <typename T>
class CRefCountedSingleton : private CSingleton<T> {
    friend class CSingleton<T>;

public:
    using CSingleton<T>::GetInstance;

    static void GetRef()
    {
        std::lock_guard<std::mutex> lock(CountMutex());
        if (sCount == 0)
            CSingleton<T>::GetInstance();
        ++sCount;
    }

    static void Release()
    {
        std::lock_guard<std::mutex> lock(CountMutex());
        if (sCount <= 0)
            return;
        if (sCount-- == 1)
            CSingleton<T>::DestroyInstance();
    }

    static long long RefCount()
    {
        std::lock_guard<std::mutex> lock(CountMutex());
        return sCount;
    }

    // One reference for as long as it lives.
    class Ref {
    public:
        Ref() { GetRef(); }
        virtual ~Ref() { Release(); }
        Ref(const Ref&) = delete;
        Ref& operator=(const Ref&) = delete;
    };

protected:
    CRefCountedSingleton() = default;
    ~CRefCountedSingleton() override = default;

private:
    static std::mutex& CountMutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static inline long long sCount = 0;
};
