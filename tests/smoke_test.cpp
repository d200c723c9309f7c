/*
 * Checks that a default-constructed exchange object can be created and destroyed.
 */
#include <gtest/gtest.h>

#include "exchange/JwwGaibu.h"

TEST(Smoke, CreatesExchangeObject) {
  TJGdata jg;
  SUCCEED();
}
