// A close that fails, as on a network file system whose server refuses the
// data at the end: while a FailingClose lives, the close of every file
// made by mkostemp reports EIO (the file is closed all the same).
#pragma once

class FailingClose {
public:
    FailingClose();
    ~FailingClose();
    FailingClose(const FailingClose&) = delete;
    FailingClose& operator=(const FailingClose&) = delete;
};
