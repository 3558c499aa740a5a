delimiter $$
