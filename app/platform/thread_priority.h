#pragma once
// Work that no frame waits for, on a thread of its own while the app starts:
// the thread gives way to the others (the lowest priority its process may
// set on Linux and Android; elsewhere it keeps its priority).

void give_way_to_other_threads();
