#pragma once
// Runs a test under a given local time zone and restores the previous one after it.

#include <cstdlib>
#include <ctime>
#include <string>

class StrefaCzasu {
public:
    explicit StrefaCzasu(const char* strefa) {
        if (const char* s = std::getenv("TZ")) poprzednia_ = s, byla_ = true;
        setenv("TZ", strefa, 1);
        tzset();
    }
    ~StrefaCzasu() {
        if (byla_)
            setenv("TZ", poprzednia_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    StrefaCzasu(const StrefaCzasu&) = delete;
    StrefaCzasu& operator=(const StrefaCzasu&) = delete;

private:
    std::string poprzednia_;
    bool byla_ = false;
};
