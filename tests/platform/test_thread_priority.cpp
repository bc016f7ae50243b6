// A thread that gives way lowers its own priority and no other thread's:
// the start's main thread must keep its share while the background reads.

#include "platform/thread_priority.h"

#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

#include <thread>

class TestThreadPriority : public QObject
{
    Q_OBJECT

private slots:
    void only_the_calling_thread_gives_way();
};

void TestThreadPriority::only_the_calling_thread_gives_way()
{
    const int main_before = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    int background = main_before;
    std::thread worker([&background] {
        give_way_to_other_threads();
        background = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    });
    worker.join();
    QCOMPARE(background, 19);
    QCOMPARE(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), main_before);
    QCOMPARE(getpriority(PRIO_PROCESS, static_cast<id_t>(getpid())), main_before);
}

QTEST_GUILESS_MAIN(TestThreadPriority)
#include "test_thread_priority.moc"
