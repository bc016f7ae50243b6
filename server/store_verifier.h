#pragma once

#include <string>

namespace zarnivan {

enum class Verdict { valid, invalid, unavailable };

// Asks one app store whether a purchase token is a real, completed purchase of a product.
class StoreVerifier {
public:
  virtual ~StoreVerifier() = default;
  virtual Verdict verify(const std::string& product_id, const std::string& purchase_token) = 0;
};

}  // namespace zarnivan
