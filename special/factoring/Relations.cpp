// SPDX-License-Identifier: GPL-3.0-or-later
#include "Relations.h"

#include <algorithm>
#include <cassert>
#include <thread>

#include "Dependencies.h"
#include "Modular.h"

namespace factoring {

using wide::Number;

RelationStore::RelationStore(int needed, std::size_t mostPartials)
    : needed_(needed), mostPartials_(mostPartials) {
  full_.reserve(needed);
}

bool RelationStore::TakeA(const AFactors& chosen, std::uint32_t& index) {
  const std::lock_guard lock(mutex_);
  if (Full()) return false;
  for (const AFactors& used : usedA_)
    if (used == chosen) return false;
  index = static_cast<std::uint32_t>(usedA_.size());
  usedA_.push_back(chosen);
  return true;
}

void RelationStore::Record(Relation relation, std::span<const std::uint32_t> kept) {
  const std::lock_guard lock(mutex_);
  if (Full()) return;
  const auto index = static_cast<std::int32_t>(relations_.size());
  const bool full = relation.large[0] == 1;
  if (!full && partials_.Edges() >= mostPartials_) return;
  relation.keptAt = static_cast<std::uint32_t>(kept_.size());
  relations_.push_back(relation);
  kept_.insert(kept_.end(), kept.begin(), kept.end());
  if (full) {
    full_.push_back(index);
  } else if (partials_.Add(relation.large, index)) {
    cycles_.fetch_add(1, std::memory_order_relaxed);
  }
  found_.store(static_cast<int>(full_.size()) + CyclesFound(), std::memory_order_relaxed);
}

std::span<const std::uint32_t> RelationStore::KeptOf(std::int32_t r) const {
  const std::uint32_t end = static_cast<std::size_t>(r) + 1 < relations_.size()
                                ? relations_[r + 1].keptAt
                                : static_cast<std::uint32_t>(kept_.size());
  return std::span(kept_).subspan(relations_[r].keptAt, end - relations_[r].keptAt);
}

std::vector<Cycle> RelationStore::Cycles(const std::atomic<bool>* cancel) const {
  std::vector<Cycle> cycles;
  for (const std::int32_t r : full_)
    cycles.push_back({r});
  for (Cycle& cycle : partials_.Cycles(cancel))
    cycles.push_back(std::move(cycle));
  return cycles;
}

namespace {

// A relation's A and |Y| = |A x + B|, rebuilt from A's primes: the B_l of
// an A cost a modular inverse a prime, so they are kept until a relation of
// another A comes, and relations are taken in order of their A.
class Polynomial {
 public:
  Polynomial(const FactorBase& base, const RelationStore& store) : base_(base), store_(store) {}

  const Number& A(const Relation& relation) {
    if (relation.a != index_) {
      index_ = relation.a;
      const AFactors& factors = store_.FactorsOfA(relation.a);
      a_ = ProductOf(base_, factors);
      count_ = PartsOfB(base_, factors, a_, parts_);
    }
    return a_;
  }

  Number Y(const Relation& relation) {
    wide::Signed y{
        wide::MultiplySmall(A(relation), static_cast<std::uint32_t>(std::abs(relation.x))),
        relation.x < 0};
    for (int l = 0; l < count_; ++l)
      y = wide::Add(y, wide::Signed{parts_[l], l > 0 && ((relation.gray >> (l - 1)) & 1) != 0});
    return y.magnitude;
  }

 private:
  const FactorBase& base_;
  const RelationStore& store_;
  std::uint32_t index_ = ~std::uint32_t{0};  // of the A held
  Number a_;
  std::array<Number, kMostAFactors> parts_;
  int count_ = 0;
};

// The cycles combined into squares, once the sieving has ended.
class Combining {
 public:
  Combining(const FactorBase& base, const RelationStore& store, int threads, const Context& context)
      : base_(base),
        store_(store),
        cancel_(context.cancel),
        progress_(context.progress),
        threads_(threads) {}

  // The sets of cycles whose products are squares, from the primes that
  // divide each an odd number of times, each tried until one splits n.
  Outcome Run(Number& factor) {
    Reach(kCycles);
    cycles_ = store_.Cycles(cancel_);
    Reach(kFactoring);
    if (!FactorRelations()) return Outcome::Cancelled;
    std::vector<std::vector<int>> odd(cycles_.size());
    for (std::size_t c = 0; c < cycles_.size(); ++c) {
      odd[c] = OddPrimes(cycles_[c]);
      if (Stopped(cancel_)) return Outcome::Cancelled;
    }
    Reach(kLinearAlgebra);
    return FindDependencies(std::move(odd), base_.count, threads_, cancel_,
                            [&](const std::vector<int>& chosen) {
                              Reach(kSquareRoots);
                              return Split(chosen, factor);
                            });
  }

 private:
  void Reach(CombiningStage stage) const {
    if (progress_) progress_->Advance(stage);
  }

  // Relations in order of their A.
  void SortByA(std::vector<std::int32_t>& list) const {
    const std::vector<Relation>& relations = store_.Relations();
    std::sort(list.begin(), list.end(), [&](std::int32_t r, std::int32_t s) {
      return relations[r].a != relations[s].a ? relations[r].a < relations[s].a : r < s;
    });
  }

  // The factors found for relation r, one on a cycle.
  std::vector<int>& FactorsOf(std::int32_t r) {
    return factors_[std::lower_bound(used_.begin(), used_.end(), r) - used_.begin()];
  }

  // Hands every prime factor of A v of relation r, with multiplicity, to
  // `use` as an index into the base (0 for the sign); the large primes are
  // left out. The primes from kKeptFrom are those the sieve kept, the
  // smaller ones are found by division. Debug builds rebuild A v from what was handed
  // over.
  template <typename Use>
  void Factorize(std::int32_t r, Polynomial& polynomial, Use&& use) const {
    const Relation& relation = store_.Relations()[r];
    const AFactors& factors = store_.FactorsOfA(relation.a);
    const Number& a = polynomial.A(relation);
    Number v;
    bool negative = false;
    [[maybe_unused]] const bool exact = ValueOf(base_, polynomial.Y(relation), a, v, negative);
    assert(exact);
#ifndef NDEBUG
    const Number whole = wide::Multiply(a, v);
    Number rebuilt = wide::MultiplySmall(wide::FromSmall(relation.large[0]), relation.large[1]);
    const auto handOver = [&](int i) {
      if (i > 0) rebuilt = wide::MultiplySmall(rebuilt, base_.prime[i]);
      use(i);
    };
#else
    const auto& handOver = use;
#endif
    if (negative) handOver(0);
    for (const std::uint32_t large : relation.large) {
      std::uint32_t rest = 0;
      v = wide::DivideSmall(v, large, &rest);
      assert(rest == 0);
    }
    const auto divideOut = [&](int i) {
      for (int times = wide::DivideOut(v, base_.prime[i]); times > 0; --times)
        handOver(i);
    };
    for (int l = 0; l < kMostAFactors && factors[l] != 0; ++l) {
      handOver(factors[l]);
      divideOut(factors[l]);
    }
    for (int i = 1; i < base_.firstKept && !wide::IsOne(v); ++i)
      if (base_.Divides(v, i)) divideOut(i);
    for (const std::uint32_t i : store_.KeptOf(r))
      divideOut(static_cast<int>(i));
    assert(wide::IsOne(v));
    assert(wide::Compare(rebuilt, whole) == 0);
  }

  // The prime factors of every relation in a cycle, found once (with two
  // large primes a relation lies on many cycles), on all the threads, each
  // taking a run of them in order of their A; false when cancelled.
  bool FactorRelations() {
    for (const Cycle& cycle : cycles_)
      used_.insert(used_.end(), cycle.begin(), cycle.end());
    std::sort(used_.begin(), used_.end());
    used_.erase(std::unique(used_.begin(), used_.end()), used_.end());
    factors_.resize(used_.size());
    std::vector<std::int32_t> order = used_;
    SortByA(order);
    const auto factorize = [&](int part) {
      Polynomial polynomial(base_, store_);
      const std::size_t end = order.size() * (part + 1) / threads_;
      for (std::size_t k = order.size() * part / threads_; k < end && !Stopped(cancel_); ++k) {
        std::vector<int>& factors = FactorsOf(order[k]);
        Factorize(order[k], polynomial, [&](int i) { factors.push_back(i); });
      }
    };
    {
      std::vector<std::jthread> helpers;
      for (int t = 1; t < threads_; ++t)
        helpers.emplace_back(factorize, t);
      factorize(0);
    }
    return !Stopped(cancel_);
  }

  template <typename Use>
  void FactorizeCycle(const Cycle& cycle, Use&& use) {
    for (const std::int32_t r : cycle)
      for (const int i : FactorsOf(r))
        use(i);
  }

  // The primes of a cycle's product that divide it an odd number of times.
  std::vector<int> OddPrimes(const Cycle& cycle) {
    std::vector<int> primes;
    FactorizeCycle(cycle, [&](int i) { primes.push_back(i); });
    std::sort(primes.begin(), primes.end());
    std::vector<int> odd;
    for (std::size_t k = 0; k < primes.size();) {
      std::size_t next = k;
      while (next < primes.size() && primes[next] == primes[k])
        ++next;
      if ((next - k) % 2 != 0) odd.push_back(primes[k]);
      k = next;
    }
    return odd;
  }

  // gcd(n, X - Z) for the chosen cycles: X the product of their Y, Z the
  // square root of the product of their A v, both as Montgomery residues
  // mod n; false when cancelled.
  bool Split(const std::vector<int>& chosen, Number& factor) {
    const modular::Natural n = modular::FromWide(base_.n);
    return modular::WithMontgomery(n, [&](const auto& mod) {
      std::vector<std::uint32_t> exponent(base_.count, 0);
      std::vector<std::int32_t> relations;  // with repeats: a relation may be on several cycles
      for (const int c : chosen) {
        relations.insert(relations.end(), cycles_[c].begin(), cycles_[c].end());
        FactorizeCycle(cycles_[c], [&](int i) { ++exponent[i]; });
      }
      SortByA(relations);
      std::vector<std::uint32_t> large;
      Polynomial polynomial(base_, store_);
      auto x = mod.One();
      for (const std::int32_t r : relations) {
        if (Stopped(cancel_)) return false;
        const Relation& relation = store_.Relations()[r];
        x = mod.Multiply(x, mod.Enter(modular::FromWide(polynomial.Y(relation))));
        for (const std::uint32_t p : relation.large)
          if (p != 1) large.push_back(p);
      }
      auto z = mod.One();
      if (!SquareRoot(mod, exponent, std::move(large), z)) return false;
      const modular::Natural xn = mod.Leave(x);
      const modular::Natural zn = mod.Leave(z);
      const modular::Natural divisor = modular::Gcd(
          n, modular::Compare(xn, zn) >= 0 ? modular::Subtract(xn, zn) : modular::Subtract(zn, xn));
      if (modular::IsOne(divisor) || modular::Compare(divisor, n) == 0) return false;
      factor = modular::ToWide(divisor);
      return true;
    });
  }

  // Z from the exponents of the base's primes, each prime's half power at
  // once, and the large primes, each of which comes an even number of times;
  // false, a fault, otherwise, or when cancelled.
  template <typename Mod>
  bool SquareRoot(const Mod& mod, const std::vector<std::uint32_t>& exponent,
                  std::vector<std::uint32_t> large, typename Mod::Residue& z) const {
    std::sort(large.begin(), large.end());
    for (std::size_t k = 0; k < large.size(); k += 2) {
      assert(k + 1 < large.size() && large[k] == large[k + 1]);
      if (k + 1 == large.size() || large[k] != large[k + 1]) return false;
      z = mod.Multiply(z, mod.FromSmall(large[k]));
    }
    for (int i = 1; i < base_.count && !Stopped(cancel_); ++i) {
      assert(exponent[i] % 2 == 0);
      if (exponent[i] % 2 != 0) return false;
      if (exponent[i] == 0) continue;
      z = mod.Multiply(
          z, mod.Power(mod.FromSmall(base_.prime[i]), modular::FromSmall(exponent[i] / 2)));
    }
    return !Stopped(cancel_);
  }

  const FactorBase& base_;
  const RelationStore& store_;
  std::vector<Cycle> cycles_;
  std::vector<std::int32_t> used_;         // the relations on a cycle, in order
  std::vector<std::vector<int>> factors_;  // of each of those
  const std::atomic<bool>* cancel_;
  FactorProgress* progress_;
  int threads_;
};

}  // namespace

Outcome Combine(const FactorBase& base, const RelationStore& store, int threads,
                const Context& context, Number& factor) {
  return Combining(base, store, threads, context).Run(factor);
}

}  // namespace factoring
