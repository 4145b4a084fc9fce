// The pointer registry, and the record of live validated objects behind the guard-word checks.
#pragma once

class PointerRegistry {
public:
    PointerRegistry() = default;
    ~PointerRegistry() { Clear(); }
    PointerRegistry(const PointerRegistry&) = delete;
    PointerRegistry& operator=(const PointerRegistry&) = delete;

    void Clear();
    // False for null and for a pointer read from freed memory (0xDDDDDDDD).
    static bool IsValidPtr(const void* p);

    // Live objects are recorded for the whole process, whether or not a registry object exists,
    // so that a check never has to read through a pointer to learn that its object is gone.
    // Main thread only.
    static void RegisterPtr(const void* p);
    static void UnregisterPtr(const void* p);
    static bool IsLivePtr(const void* p);

private:
    struct Node {
        void* first;
        void* second;
        Node* next;
    };
    Node* head_ = nullptr;
};
