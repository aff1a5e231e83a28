
const OtherStars = { count: 5 };

