#include "platform/sync.h"

#include <memory>

namespace plat {
namespace {

void* threadEntry(void* arg) {
    std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(arg));
    (*body)();
    return nullptr;
}

} // namespace

bool Thread::start(std::function<void()> body) {
    if (started_ || !body) return false;
    auto* heapBody = new std::function<void()>(std::move(body));
    if (pthread_create(&thread_, nullptr, threadEntry, heapBody) != 0) {
        delete heapBody;
        return false;
    }
    started_ = true;
    return true;
}

void Thread::join() {
    if (!started_) return;
    started_ = false;
    // A thread that drops the last owner of its own Thread cannot wait for itself.
    if (pthread_equal(pthread_self(), thread_)) {
        pthread_detach(thread_);
        return;
    }
    pthread_join(thread_, nullptr);
}

bool Thread::isCurrent() const {
    return started_ && pthread_equal(pthread_self(), thread_) != 0;
}

} // namespace plat
