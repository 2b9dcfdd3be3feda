#pragma once
// The arithmetic quiz of the game window. This unit holds its question part:
// the numbers of the current question, the number range, and NewQuestion,
// which draws them from the shared random generator.
#include <cstdint>
#include <string>

// Texts between the operands: multiplication, and division with the
// Windows-1252 division sign.
inline const std::string kMultiplyText = " x ";
inline const std::string kDivideText = " \xF7 ";

class TMathGal {
 public:
  TMathGal() = default;
  TMathGal(const TMathGal&) = delete;
  TMathGal& operator=(const TMathGal&) = delete;

  // Range becomes r; RangeIndex becomes 0, 1, 2, 3 for 10, 100, 1000, 10000
  // and stays as it was for any other value.
  void SetRange(std::uint16_t r);

  // Makes the next question; Asked grows by 1. Multiplication or division at
  // random; a new first operand only while it equals the one on screen; then a
  // reseed from the clock and up to 51 random tries for an answer below Range,
  // falling back to a fixed pair of the range. Range must be 10, 100, 1000 or
  // 10000.
  void NewQuestion();

  // Fields in declaration order; the quiz's other fields join them.
  std::uint16_t FirstOperand = 0;
  std::uint16_t SecondOperand = 0;
  std::uint16_t ShownFirst = 0;   // first operand as displayed, rolling toward FirstOperand
  std::uint16_t ShownSecond = 0;  // second operand as displayed
  std::uint8_t IsDivision = 0;    // 0 multiplication, 1 division
  std::int32_t Expected = 0;
  std::int32_t Asked = 0;
  std::string OperatorText;
  std::uint16_t Range = 0;
  std::uint8_t RangeIndex = 0;

 private:
  void MakeMultiplication();
  void MakeDivision();
};
