#pragma once
// The window tests' application (offscreen), with few hash iterations so that saving and checking a
// password stays quick; the stored form carries its own count.

#include "haslauzytkownikow.h"
#include "srodowiskookien.h"

#include <gtest/gtest.h>

class IteracjeHaselTestu : public ::testing::Environment {
public:
    void SetUp() override { HaslaUzytkownikow::UstawLiczbeIteracji(1000); }
};

inline ::testing::Environment* const iteracjeHaselTestu = ::testing::AddGlobalTestEnvironment(new IteracjeHaselTestu);
