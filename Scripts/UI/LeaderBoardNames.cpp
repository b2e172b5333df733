// The bots' name pool: ordinary English given names, each followed by a surname.
#include "Scripts/UI/LeaderBoardData.h"

#include <iterator>

namespace pl::A {

namespace {

// A table of literals that one loop makes into strings: a braced list of strings would be
// a string built in place for every name, with a clean-up path for each.
constexpr const char* kNames[] = {
    "James", "Smith", "Mary", "Johnson", "Robert", "Williams", "Patricia", "Brown",
    "John", "Jones", "Jennifer", "Garcia", "Michael", "Miller", "Linda", "Davis",
    "David", "Rodriguez", "Elizabeth", "Martinez", "William", "Hernandez", "Barbara", "Lopez",
    "Richard", "Gonzalez", "Susan", "Wilson", "Joseph", "Anderson", "Jessica", "Moore",
    "Thomas", "Jackson", "Sarah", "Martin", "Charles", "Lee", "Karen", "Perez",
    "Christopher", "Thompson", "Lisa", "White", "Daniel", "Harris", "Nancy", "Sanchez",
    "Matthew", "Clark", "Betty", "Ramirez", "Anthony", "Lewis", "Sandra", "Robinson",
    "Mark", "Walker", "Margaret", "Young", "Donald", "Allen", "Ashley", "King",
    "Steven", "Wright", "Kimberly", "Torres", "Paul", "Nguyen", "Emily", "Hill",
    "Andrew", "Flores", "Donna", "Green", "Joshua", "Adams", "Michelle", "Nelson",
    "Kenneth", "Baker", "Carol", "Hall", "Kevin", "Rivera", "Amanda", "Campbell",
    "Brian", "Mitchell", "Melissa", "Carter", "George", "Roberts", "Deborah", "Gomez",
    "Timothy", "Phillips", "Stephanie", "Evans", "Ronald", "Turner", "Rebecca", "Diaz",
    "Edward", "Parker", "Sharon", "Cruz", "Jason", "Edwards", "Laura", "Collins",
    "Jeffrey", "Reyes", "Cynthia", "Stewart", "Ryan", "Morris", "Amy", "Morales",
    "Jacob", "Murphy", "Kathleen", "Cook", "Gary", "Rogers", "Angela", "Gutierrez",
    "Nicholas", "Ortiz", "Shirley", "Cooper", "Eric", "Peterson", "Brenda", "Bailey",
    "Jonathan", "Reed", "Emma", "Kelly", "Stephen", "Howard", "Anna", "Ramos",
    "Larry", "Kim", "Pamela", "Cox", "Justin", "Ward", "Nicole", "Richardson",
    "Scott", "Watson", "Samantha", "Brooks", "Brandon", "Chavez", "Katherine", "Wood",
    "Benjamin", "Bennett", "Christine", "Gray", "Samuel", "Mendoza", "Helen", "Ruiz",
    "Gregory", "Hughes", "Debra", "Price", "Alexander", "Alvarez", "Rachel", "Castillo",
    "Patrick", "Sanders", "Carolyn", "Patel", "Frank", "Myers", "Janet", "Long",
    "Raymond", "Ross", "Maria", "Foster", "Jack", "Jimenez", "Olivia", "Powell",
    "Dennis", "Fisher", "Taylor", "Hayes", "Morgan", "Taylor", "Diane", "Morgan",
};

}  // namespace

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names(std::begin(kNames), std::end(kNames));
    return names;
}

}  // namespace pl::A
